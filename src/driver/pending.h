// Routines of other subsystems that the driver calls. Each stays declared here until its own header
// lands; then its declaration below is replaced by an include of that header.
#pragma once
