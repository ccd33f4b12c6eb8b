#pragma once

namespace tavro {

// Registers the label and quick postcard windows by name: FTACK, frmPrnHAGAKI, frmPrnSet.
void registerAddressPrintWindows();

}  // namespace tavro
