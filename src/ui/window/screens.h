#pragma once

// Every screen view of the content area, and the factory that makes them.
#include "ui/window/apps_screen.h"
#include "ui/window/builders_screen.h"
#include "ui/window/clean_screen.h"
#include "ui/window/coming_soon_screen.h"
#include "ui/window/history_screen.h"
#include "ui/window/large_files_screen.h"
#include "ui/window/overview_screen.h"
#include "ui/window/screen_factory.h"
#include "ui/window/screen_view.h"
#include "ui/window/storage_map_screen.h"
