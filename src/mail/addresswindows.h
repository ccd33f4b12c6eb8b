#pragma once

namespace tavro {

// Registers the postcard, label and quick postcard windows by name: FHAGAKI, FTACK,
// frmPrnHAGAKI, frmPrnSet.
void registerAddressPrintWindows();

}  // namespace tavro
