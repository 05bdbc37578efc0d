// The SVG back end of the plot output: an SVG 1.1 file of the upright page, 279.4 x 215.9 mm, in plot
// units, with the pens' colours on white and the labels as text elements in a sans font.
#pragma once

#include <memory>
#include <string>

#include "graphics/plotdevice.h"

// Creates or replaces the file and starts the page; empty when it cannot be created.
std::unique_ptr<PlotDevice> open_svg_plot(const std::string& path);
