// TReaDistribution: one installation of REAPER with its SWS extension and the program's own
// REAPER plug-in: what a scan found there, and the removal of each. Main thread only.
#pragma once

#include "core/Object.h"

class TReaDistribution : public TObject {
public:
};
