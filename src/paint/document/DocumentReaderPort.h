// What the document reader needs of the paint engine and the main view
// controller while it applies a text. The engine implements it; tests record.
#pragma once

#include <vector>

namespace rodozidi {

// The values a group text hands to the controller at its end
// (setGroup:Color:Sphere:RosetteMir:RosetteN:SquareRosette:Texture:).
struct GroupHandOff {
    int group { 0 };
    int colorVar { 0 };
    int sphere { -1 };
    bool rosetteMir { false };
    int rosetteN { 6 };
    bool squareRosettes { false };
    int texture { 0 };

    bool operator==(const GroupHandOff&) const = default;
};

class DocumentReaderPort {
public:
    virtual ~DocumentReaderPort() = default;

    // Engine.
    virtual void clearBack() = 0;
    virtual void setTexture(int paper) = 0;
    // The current StrokeSymmetryRecord (14 numbers).
    virtual std::vector<float> additionalData() = 0;
    // The engine's current GroupNumber while strokes are decoded.
    virtual int currentGroup() = 0;
    // The symmetry settings in force, handed on for lines a group text lacks.
    virtual GroupHandOff currentHandOff() = 0;

    // Main view controller.
    virtual void setGroupHandOff(const GroupHandOff& handOff) = 0;
    virtual void setShear(double shear) = 0;
    virtual void setSqueeze(double squeeze) = 0;
    virtual void setEggRodureN(int n) = 0;
    virtual void setEggDoubleDense(bool dense) = 0;
    // The user default "design".
    virtual void setDesignDefault(bool design) = 0;
    virtual void switchToDesignMode() = 0;
    virtual void switchFromDesignMode() = 0;
    // The tools page's update and the effects page's adaptToData.
    virtual void toolUpdate() = 0;
    virtual void adaptToData() = 0;

    // Steps of a whole load around the two reads.
    virtual void likeADaisy() = 0;
    virtual void restoreBackColor() = 0;
    virtual void setDesignMode() = 0;
    virtual void updateGravityAnimation() = 0;
    // Local symmetry off (the engine's localSymMode and the controller's panel).
    virtual void turnOffLocalSym() = 0;
};

// A port with no engine behind it: for reading a text only to look at it
// (does a stroke decode?). The strokes decode against group 0.
class DetachedReaderPort : public DocumentReaderPort {
public:
    void clearBack() override {}
    void setTexture(int) override {}
    std::vector<float> additionalData() override { return std::vector<float>(14, 0.0f); }
    int currentGroup() override { return 0; }
    GroupHandOff currentHandOff() override { return {}; }
    void setGroupHandOff(const GroupHandOff&) override {}
    void setShear(double) override {}
    void setSqueeze(double) override {}
    void setEggRodureN(int) override {}
    void setEggDoubleDense(bool) override {}
    void setDesignDefault(bool) override {}
    void switchToDesignMode() override {}
    void switchFromDesignMode() override {}
    void toolUpdate() override {}
    void adaptToData() override {}
    void likeADaisy() override {}
    void restoreBackColor() override {}
    void setDesignMode() override {}
    void updateGravityAnimation() override {}
    void turnOffLocalSym() override {}
};

} // namespace rodozidi
