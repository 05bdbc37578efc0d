// The program's name and version, one text for --version, the title screen, the map banner and the
// default map title. The number is the project's version in CMakeLists.txt.
#pragma once

inline constexpr char kVersionNumber[] = VESPRA_VERSION;
inline constexpr char kVersionText[] = "Vespra " VESPRA_VERSION;
