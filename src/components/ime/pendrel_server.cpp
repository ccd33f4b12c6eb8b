// The library's entry points: register, unregister, class object, can-unload.
#include "components/ime/clsime.h"

TAVRO_COMPONENT_SERVER("Pendrel.clsIME", clsIME, QObject)
