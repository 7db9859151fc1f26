#pragma once

// Every value record and enumeration of the engine. Record fields all carry
// initialisers, so a designated initialiser may leave any of them out without
// a warning.
#include "engine/app_format.h"
#include "engine/app_leftover.h"
#include "engine/app_screen.h"
#include "engine/cache_category.h"
#include "engine/cache_item.h"
#include "engine/cache_safety.h"
#include "engine/catalog_entry.h"
#include "engine/clean_group.h"
#include "engine/disk_info.h"
#include "engine/history_entry.h"
#include "engine/large_file_item.h"
#include "engine/map_child.h"
#include "engine/map_palette.h"
#include "engine/map_slice.h"
#include "engine/raw_value.h"
#include "engine/scan_cache.h"
#include "engine/scan_progress.h"
#include "engine/trash_record.h"
