// A planar polygon as the solid nets keep it: the corners as a closed ring
// (the first corner repeated at the end) followed by a parity of +1 or -1
// that flips on every copy. Nets are built from one base face by copies
// turned about an edge (hinged) or moved by whole edge steps (translated).
#pragma once

#include <glm/vec3.hpp>

#include <vector>

namespace rodozidi {

class FaceRecord {
public:
    // Point order of a hinged copy: the folding-net view writes it reversed so
    // that the copy keeps facing outwards, the five-solid nets keep it.
    enum class HingeOrder { Reversed, Kept };

    FaceRecord() = default;
    // The ring of `corners` (closed here) with `parity`.
    static FaceRecord polygon(const std::vector<glm::vec3>& corners, float parity);

    // x, y, z of each ring point, then the parity.
    std::vector<float> values;

    bool empty() const { return values.size() < 4; }
    // Ring points, the closing point included.
    int pointCount() const { return empty() ? 0 : static_cast<int>((values.size() - 1) / 3); }
    glm::vec3 point(int k) const;
    void setPoint(int k, const glm::vec3& p);
    float parity() const { return values.empty() ? 0.0f : values.back(); }

    // The face turned by `angle` (radians) about its edge `index` (from ring
    // point index to index + 1), right-handed about the direction from the
    // edge's end to its start; opposite parity. An edge index outside
    // 0 .. pointCount() - 2 gives an empty record after a log line.
    static FaceRecord createHingedCopyOf(const FaceRecord& face, double angle, int index,
                                         HingeOrder order = HingeOrder::Kept);
    // The face moved by i (point 2 - point 1) + j (point 2 - point 3);
    // opposite parity. A face of fewer than four ring points gives an empty
    // record after a log line.
    static FaceRecord createTransCopyOf(const FaceRecord& face, int i, int j);
};

} // namespace rodozidi
