#pragma once
// A list box a clerk types into completes the text from its list while the text is typed at its
// end. A key typed in the middle of the text lands where the cursor is and leaves the text after
// it as it was: nothing after the cursor is selected or replaced by an entry of the list (the
// next key would replace it).
class QApplication;

namespace tavro {

// For every list box of the application (and every text box with a list to complete from).
void completeListsAtTheEndOnly(QApplication* app);

}  // namespace tavro
