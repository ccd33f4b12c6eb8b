// The library's entry points: register, unregister, class object, can-unload.
#include "components/reading/furigana.h"

TAVRO_COMPONENT_SERVER("Lumiroc.FuriGana", FuriGana, QWidget)
