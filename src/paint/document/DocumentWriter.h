// The writers of the two document texts: the group text (settings, rewritten
// whole) and the stroke text (a journal of strokes and undos).
#pragma once

#include "paint/document/DocumentSettings.h"
#include "paint/document/StrokeRecord.h"

#include <string>
#include <vector>

namespace rodozidi::DocumentWriter {

inline constexpr const char* kHeaderLine = "WendeloData:\n";
inline constexpr const char* kUndoLine = "Undo!\n";

// The whole group text: 24 lines, 26 with the egg view.
std::string groupText(const GroupSettings& settings);

// The fields of a record joined by "&" (no key, no line end).
std::string strokeFields(const StrokeRecord& record);
// "Stroke!n" and "strokeData!..." lines of one record; n is the stroke count
// at writing time minus one.
std::string strokeEntry(const StrokeRecord& record, int n);
// Header plus one entry per record, every entry numbered with the last index.
std::string strokeText(const std::vector<StrokeRecord>& strokes);

} // namespace rodozidi::DocumentWriter
