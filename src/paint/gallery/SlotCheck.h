// Whether a gallery slot can be opened: its stroke file must be there and
// readable, begin like a document, and, when it holds strokes, hold at
// least one that decodes. A damaged slot is reported, never loaded over the
// current drawing and never deleted.
#pragma once

#include <optional>
#include <string>

namespace rodozidi {

class SlotStore;

struct SlotDocument {
    // Nothing when the slot has no group file: the loader's defaults apply.
    std::optional<std::string> group;
    std::string strokes;
};

enum class SlotProblem { None, Damaged, TooLarge };

// The slot's texts, or nothing when the slot is damaged or its drawing
// larger than SlotStore::kMaxDrawingBytes (the reason is logged and, when
// asked for, returned).
std::optional<SlotDocument> readSlotDocument(const SlotStore& slots, int slot, SlotProblem* problem = nullptr);

} // namespace rodozidi
