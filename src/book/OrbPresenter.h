// The upper part of the orbifold count: names the wallpaper group of a row
// whose symbols cost 2 (its picture, name and orbifold symbol) and reveals
// that group's symbol in the list of all seventeen, so that the list fills
// up with the groups the reader has found.
#pragma once

#include "book/OrbCost.h"
#include "platform/View.h"

#include <memory>
#include <string>
#include <vector>

namespace rodozidi {

class ImageView;
class Label;

class OrbPresenter : public View {
public:
    // `phone` takes the phone's larger list font.
    OrbPresenter(const Rect& frame, bool phone);

    // Shows the group of `key`; a key of no group leaves the picture hidden.
    void notifyResult(OrbGroupKey key);
    // register:Orb:Pic: — shows one group and reveals its list entry.
    void registerGroup(const std::string& name, const std::string& orb, const std::string& picture);
    // Hides the picture and captions; the list stays.
    void notifyFail();

    std::shared_ptr<ImageView> img;
    std::shared_ptr<Label> lab1;
    std::shared_ptr<Label> lab2;
    std::shared_ptr<Label> head;
    std::shared_ptr<View> block;
    std::shared_ptr<ImageView> mask;
    // The seventeen symbols of the list, in table order.
    std::vector<std::shared_ptr<Label>> names;
    bool iPad { true };
    bool iPhone { false };

private:
    void addToList(const std::string& symbol, double x, double y);
    std::shared_ptr<Label> captionLabel(const Rect& frame) const;
};

} // namespace rodozidi
