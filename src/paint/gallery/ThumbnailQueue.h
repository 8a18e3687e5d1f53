// The gallery's thumbnails, decoded off the main thread: the gallery says
// which slots it shows, in the order they came into view, and each picture
// comes back on the main queue, decoded straight to the size it is shown at
// (a large picture never needs its whole bitmap). Slots that left the view
// before their turn are dropped from the queue. A picture that does not
// decode, or not within its time, comes back null: the slot keeps its
// placeholder.
//
// Time is budgeted for the whole gallery open, not per picture: a picture
// may take kFreeMs, and what pictures take beyond that comes out of one
// budget of kSlowBudgetMs; once it is spent, every picture gets kFreeMs
// only. A gallery of slow pictures costs seconds, not a minute.
#pragma once

#include "platform/core/Geometry.h"

#include <QImage>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rodozidi {

class SlotStore;

class ThumbnailQueue {
public:
    static constexpr int kFreeMs = 150;
    static constexpr int kPictureMs = 4000;
    static constexpr int kSlowBudgetMs = 8000;

    // The pixel size a picture of the given pixel size is decoded to.
    using Fit = std::function<QSize(QSize picture)>;
    // On the main thread: the slot's picture, null when there is none to show.
    using Delivery = std::function<void(int slot, QImage picture)>;

    ThumbnailQueue(const SlotStore& slots, Fit fit, Delivery delivery);
    // The worker stops at its next read; what it was doing is dropped.
    ~ThumbnailQueue();
    ThumbnailQueue(const ThumbnailQueue&) = delete;
    ThumbnailQueue& operator=(const ThumbnailQueue&) = delete;

    // The slots to decode, in the order they are wanted; what waited and is
    // not among them is dropped. A slot given again is not decoded twice
    // while it waits or is decoded.
    void want(const std::vector<int>& slots);
    // The slots were numbered anew (a delete): nothing asked for so far is
    // delivered; the budget stays.
    void forget();
    // Slots waiting (not the one being decoded).
    std::size_t waiting() const;
    // Blocks until the worker has nothing left, then delivers what it
    // decoded (tests).
    void finish();

private:
    struct Shared;
    void startWorker();
    static void work(const std::shared_ptr<Shared>& shared);

    std::shared_ptr<Shared> m_shared;
    std::function<std::string(int)> m_paths;
};

} // namespace rodozidi
