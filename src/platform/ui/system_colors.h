#pragma once

#include "platform/ui/dynamic_color.h"

// The few colours the host toolkit would otherwise supply.
namespace SystemColors {
const DynamicColor& label();          // primary text
const DynamicColor& secondaryLabel(); // placeholders, captions
} // namespace SystemColors
