// The reader of both document texts (reconstructFromString:stroke:): applies
// a group text to the engine's settings and a stroke text to its stroke lists.
// Every value from a document is checked before use: a bad value is clamped,
// or its line or record skipped, with a log line; a read never fails.
#pragma once

#include "paint/document/DocumentReaderPort.h"
#include "paint/document/DocumentSettings.h"
#include "paint/document/StrokeRecord.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace rodozidi {

// The engine's stroke lists that a stroke text replaces.
struct DocumentStrokes {
    std::vector<StrokeRecord> strokes;
    std::vector<StrokeRecord> prevstrokes;
    std::vector<StrokeRecord> redostrokes;
};

struct DocumentReaderOptions {
    // The engine reads "RodureN" and "EggDD" (the OpenGL ES engine has no egg view).
    bool eggView { true };
    // The device has pressure-sensitive touch: strokes of older versions become pen strokes.
    bool touch3D { false };
    // The stroke text is the current journal, whose append can tear: a last
    // line without a line feed is a torn append and skipped with a log line.
    bool journal { false };
};

class DocumentReader {
public:
    // Bounds of what a document may ask for.
    static constexpr std::size_t kMaxSamples = 100000;
    static constexpr std::size_t kMaxPenRecordLength = 32;
    static constexpr std::size_t kMaxLogLines = 20;

    DocumentReader(DocumentSettings& settings, DocumentStrokes& strokes, DocumentReaderPort& port,
                   DocumentReaderOptions options = {});

    // Reads a group text (stroke false) or a stroke text (stroke true). Always true.
    bool reconstructFromString(std::string_view text, bool stroke);

    // Loads both texts in the loader's order: document defaults, group text,
    // compatibility factor, stroke text. A missing group text, or one without
    // any setting in it (unreadable, empty or torn), counts as the current
    // storage version; only a group text with settings but no
    // "StorageVersion" line is a legacy document.
    void reconstructFromBothFiles(std::optional<std::string_view> groupText, std::string_view strokeText);
    // The same without the stroke text, whose strokes are left as they are:
    // a long drawing's strokes are read apart (reconstructFromString) by a
    // reader of their own, where the replay owns them.
    void reconstructSettings(std::optional<std::string_view> groupText);

    // Decodes one strokeData value; nothing when the record is unusable.
    std::optional<StrokeRecord> decodeStroke(std::string_view value);

    // Cuts the text into the lines that end in a line break; the part after
    // the last one goes to tail.
    static std::vector<std::string_view> completeLines(std::string_view text, std::string_view* tail = nullptr);

private:
    // reconstructFromBothFiles before and after the stroke text.
    void beginDocument(std::optional<std::string_view> groupText);
    void endDocument();
    // The header fields of a strokeData value, before its samples.
    using StrokeHead = std::array<std::string_view, StrokeRecord::kHeaderFields>;

    void applyLine(std::string_view key, std::string_view value);
    // Group, variant, rosette, view kind and egg lines; false for another key.
    bool applySymmetryLine(std::string_view key, std::string_view value);
    // Background, lattice, design and relief switches; false for another key.
    bool applyCanvasLine(std::string_view key, std::string_view value);
    void applyShearOrSqueeze(bool shear, std::string_view value);
    // The relief lines; every other key is skipped.
    void applyRelief(std::string_view key, std::string_view value);
    // A setting's whole number in [lo, hi]: out of range is clamped with a line.
    int intInRange(const char* name, std::string_view value, int lo, int hi);
    float colourValue(const char* name, std::string_view value);

    // The scalar header fields; false when one is not finite.
    bool decodeHeader(const StrokeHead& head, bool version1, StrokeRecord& r);
    // The pen and symmetry records; true when an item was cut or not finite.
    bool decodeLists(const StrokeHead& head, bool legacy, StrokeRecord& r);
    // count points (a legacy record) or samples; false when one is unreadable.
    bool decodeSamples(std::string_view fields, std::size_t count, bool p31mShift, StrokeRecord& r);
    // Brings every value of a decoded record into range; true when one changed.
    bool clampRecord(StrokeRecord& r);
    bool clampHeader(StrokeRecord& r);
    bool clampSymmetryRecord(std::vector<float>& sym);
    void problem(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void finishLog();

    DocumentSettings& m_settings;
    DocumentStrokes& m_strokes;
    DocumentReaderPort& m_port;
    DocumentReaderOptions m_options;

    // Per read.
    GroupHandOff m_handOff;
    bool m_sawSetting { false };
    std::size_t m_problems { 0 };
};

} // namespace rodozidi
