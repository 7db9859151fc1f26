#pragma once

// How the process's memory allocator is set up.
namespace Allocator {

// glibc raises its threshold for serving large blocks from their own mappings
// each time such a block is freed, after which rebuilt screens' large buffers
// land in the heap, fragment it and are never handed back: resident memory
// then grows with every visit to a long list. A fixed threshold keeps large
// blocks in mappings that go back to the system when freed. Call once, first
// thing in main.
void keepLargeBlocksReturnable();

} // namespace Allocator
