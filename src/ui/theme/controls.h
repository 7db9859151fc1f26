#pragma once

// Everything a screen or sheet needs to build its views.
#include "platform/ui/symbol_image_view.h"
#include "platform/ui/text_label.h"
#include "ui/theme/card_view.h"
#include "ui/theme/factories.h"
#include "ui/theme/flipped_view.h"
#include "ui/theme/glass_effect_view.h"
#include "ui/theme/icon_badge_view.h"
#include "ui/theme/liquid_glass_bead_view.h"
#include "ui/theme/pill_button.h"
#include "ui/theme/pill_label.h"
#include "ui/theme/progress_track.h"
#include "ui/theme/ring_chart_view.h"
#include "ui/theme/search_pill_view.h"
#include "ui/theme/segment_bar_view.h"
#include "ui/theme/theme.h"
#include "ui/theme/top_pinned_clip_view.h"
