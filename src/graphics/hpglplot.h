// The HP-GL back end of the plot output: plotter units are plot units unchanged, every command one
// record of the plot file (see hpglplot.cpp for the record forms).
#pragma once

#include <memory>
#include <string>

#include "graphics/plotdevice.h"

// Creates or replaces the file and writes the initialisation record; empty when it cannot be created.
std::unique_ptr<PlotDevice> open_hpgl_plot(const std::string& path);
