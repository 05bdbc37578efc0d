// The PDF back end of the plot output: one page, the upright 11 x 8.5 inch page, drawn through cairo,
// with the pens' colours on white and the labels as text in a sans font.
#pragma once

#include <memory>
#include <string>

#include "graphics/plotdevice.h"

// Creates or replaces the file and starts the page; empty when it cannot be created.
std::unique_ptr<PlotDevice> open_pdf_plot(const std::string& path);
