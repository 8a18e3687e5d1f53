/*
 * Reads a slot's texts and hands them out only after a chain of checks. The stroke file comes
 * first: its size, its beginning, then whether its strokes decode; the group file is read last.
 * Each failure logs its reason and returns nothing, so a caller gets either a usable document or
 * none.
 */
#include "paint/gallery/SlotCheck.h"

#include "paint/document/AtomicFile.h"
#include "paint/document/DocumentReader.h"
#include "paint/document/DocumentWriter.h"
#include "paint/document/SlotStore.h"
#include "platform/core/Log.h"

#include <string_view>

namespace rodozidi {

namespace {

const char* reasonOf(AtomicFile::ReadStatus status)
{
    switch (status) {
    case AtomicFile::ReadStatus::Read:
        return "read";
    case AtomicFile::ReadStatus::Missing:
        return "missing";
    case AtomicFile::ReadStatus::NotRegular:
        return "not a file";
    case AtomicFile::ReadStatus::TooLarge:
        return "too large";
    case AtomicFile::ReadStatus::Unreadable:
        break;
    }
    return "unreadable";
}

// True when the text has stroke lines and none of them decodes.
bool noStrokeDecodes(std::string_view text)
{
    DocumentSettings settings;
    DocumentStrokes lists;
    DetachedReaderPort port;
    DocumentReader reader(settings, lists, port);
    bool sawStroke = false;
    std::string_view tail;
    auto lines = DocumentReader::completeLines(text, &tail);
    // The rest after the last complete line is tried too, so a final stroke without a line end
    // still counts.
    if (!tail.empty())
        lines.push_back(tail);
    for (std::string_view line : lines) {
        constexpr std::string_view key = "strokeData!";
        if (!line.starts_with(key))
            continue;
        sawStroke = true;
        if (reader.decodeStroke(line.substr(key.size())))
            return false;
    }
    // A text without any stroke line gives false, so an empty drawing passes the check.
    return sawStroke;
}

} // namespace

std::optional<SlotDocument> readSlotDocument(const SlotStore& slots, int slot, SlotProblem* problem)
{
    SlotProblem ignored;
    SlotProblem& why = problem ? *problem : ignored;
    // Preset so that every early return reports Damaged unless it sets something else; None is set
    // only at the very end.
    why = SlotProblem::Damaged;
    // Never read whole when it is larger than a drawing the gallery opens.
    const AtomicFile::ReadResult strokes = AtomicFile::readRegular(slots.strokePath(slot), SlotStore::kMaxDrawingBytes);
    if (strokes.status != AtomicFile::ReadStatus::Read) {
        logWarning("Gallery slot %d: its stroke file is %s", slot, reasonOf(strokes.status));
        if (strokes.status == AtomicFile::ReadStatus::TooLarge)
            why = SlotProblem::TooLarge;
        return std::nullopt;
    }
    std::string_view header = DocumentWriter::kHeaderLine;
    // The header is compared without its last character, so a file that differs only there is
    // still accepted.
    header.remove_suffix(1);
    if (!std::string_view(strokes.text).starts_with(header)) {
        logWarning("Gallery slot %d: its stroke file is not a drawing", slot);
        return std::nullopt;
    }
    if (noStrokeDecodes(strokes.text)) {
        logWarning("Gallery slot %d: none of its strokes can be read", slot);
        return std::nullopt;
    }
    SlotDocument document { std::nullopt, strokes.text };
    const AtomicFile::ReadResult group = AtomicFile::readRegular(slots.groupPath(slot));
    if (group.status == AtomicFile::ReadStatus::Read) {
        // A missing group file is no failure and leaves the group unset. Any other unsuccessful
        // read rejects the slot although its strokes passed, and the problem stays Damaged even
        // for a group file that is too large.
        document.group = group.text;
    } else if (group.status != AtomicFile::ReadStatus::Missing) {
        logWarning("Gallery slot %d: its group file is %s", slot, reasonOf(group.status));
        return std::nullopt;
    }
    why = SlotProblem::None;
    return document;
}

} // namespace rodozidi
