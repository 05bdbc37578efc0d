// The keystroke script of the configuration: the configuration reader (src/config) starts it, the console's
// key reading (src/graphics) consumes it; the menus and the searches read whether it is running.
#pragma once

#include "state/fixedtext.h"
#include "state/writers.h"

// The keystroke script of the configuration and the part of it not yet consumed. While ScriptLeft
// is not blank, keys and input lines come from it (tokens separated by "@").
struct KeyScriptRec {
    FixedText<100> Script;
    FixedText<100> ScriptLeft;
};
// Read by tracks, menu, driver.
namespace records {
inline KeyScriptRec KEYSCRIPT;
}
#define KEYSCRIPT VSP_WRITTEN_BY(records::KEYSCRIPT, "config graphics")

// The keystroke script of the configuration while it runs: from GETCONFIG until a key is first read
// from the keyboard. An error met meanwhile (a message in red) is counted.
struct ScriptRunRec {
    bool Active = false;
    int Errors = 0;
};
// Read by its writers only.
namespace records {
inline ScriptRunRec SCRIPTRUN;
}
#define SCRIPTRUN VSP_WRITTEN_BY(records::SCRIPTRUN, "config graphics")
