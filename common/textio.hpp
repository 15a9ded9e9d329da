#pragma once
// Text records: the free-format reader, the fixed-column writer driven by format
// descriptions such as "(i5,i6,i3,3f9.3,f8.3)", the free-format writer, and output files
// whose every write and close is checked. Nothing here knows about showers. Each unit has
// its own header; this one gathers them.

#include "common/textio_files.hpp"
#include "common/textio_fixed.hpp"
#include "common/textio_list.hpp"
#include "common/textio_reader.hpp"
