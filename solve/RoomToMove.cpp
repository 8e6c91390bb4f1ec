/*
 * Floods outwards from the head one tick at a time, entering body cells only once they are free,
 * and stops as soon as enough cells are found.
 */
#include "solve/RoomToMove.h"

#include <algorithm>

namespace kiemurala::fast {

RoomToMove::RoomToMove(const FieldWalks& walks) : walks_(walks) {}

bool RoomToMove::atLeast(const Moment& moment, const Walls& walls, std::size_t enough) {
    if (enough == 0) return true;
    // A new stamp empties both grids without clearing them; only when the counter wraps to 0 must
    // old stamps be wiped.
    if (++current_ == 0) {
        std::fill(stamp_.begin(), stamp_.end(), 0);
        std::fill(bodyStamp_.begin(), bodyStamp_.end(), 0);
        current_ = 1;
    }
    const std::vector<Cell>& body = moment.worm.body;
    const auto length = static_cast<std::uint32_t>(body.size());
    const auto growth = static_cast<std::uint32_t>(std::max(moment.worm.growth, 0));
    // Segment k leaves its cell after length - k ticks, and the tail waits while the worm grows.
    for (std::uint32_t k = 1; k < length; ++k) {
        bodyStamp_[body[k]] = current_;
        freedAt_[body[k]] = length - k + growth;
    }
    front_.clear();
    front_.emplace_back(body.front(), 0);
    stamp_[body.front()] = current_;
    std::size_t reached = 0;
    for (std::size_t at = 0; at < front_.size(); ++at) {
        const auto [cell, ticks] = front_[at];
        for (std::uint8_t d = 0; d < 4; ++d) {
            const Cell next = stepFrom(cell, d);
            if (next == NoCell || stamp_[next] == current_ || walks_.wall(next, walls)) continue;
            // The cell stays unstamped, so a longer way may still enter it later.
            if (bodyStamp_[next] == current_ && freedAt_[next] > ticks + 1) continue;
            stamp_[next] = current_;
            if (++reached >= enough) return true;
            front_.emplace_back(next, ticks + 1);
        }
    }
    return false;
}

}  // namespace kiemurala::fast
