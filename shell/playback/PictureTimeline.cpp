#include "shell/playback/PictureTimeline.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace shell {
namespace {

constexpr double kMsPerSecond = 1000;
// Pictures of one stamp that are looked at: a recorder writes at most a few
// hundred a second, but damage may stamp any number alike, or none.
constexpr size_t kLongestGroup = 1000;
// Pictures remembered at once; past them the memory starts again, so that an
// entry of hours played through keeps no more than a stretch of its pictures.
constexpr size_t kMostRemembered = 20000;

}  // namespace

PictureTimeline::PictureTimeline(RecordedPictures pictures, TimelineBounds bounds)
    : pictures_(std::move(pictures)), bounds_(bounds) {}

// The positions around the one asked that show its sector, up to the
// pictures already known on either side.
std::optional<PictureTimeline::Picture> PictureTimeline::pictureAt(int32_t position) {
    if (!pictures_.at || position < bounds_.minimum || position > bounds_.maximum) return std::nullopt;
    auto above = byFirst_.upper_bound(position);
    if (above != byFirst_.begin() && std::prev(above)->second.last >= position) return std::prev(above)->second;
    const std::optional<RecordedPicture> recorded = pictures_.at(position);
    if (!recorded) return std::nullopt;
    const int32_t lowest = above != byFirst_.begin() ? std::prev(above)->second.last + 1 : bounds_.minimum;
    const int32_t highest = above != byFirst_.end() ? above->first - 1 : bounds_.maximum;
    const auto shows = [&](int32_t at) {
        const std::optional<RecordedPicture> other = pictures_.at(at);
        return other && other->sector == recorded->sector;
    };
    Picture picture{.first = position, .last = position, .sector = recorded->sector, .stampMs = recorded->momentMs};
    while (picture.first > lowest && shows(picture.first - 1)) --picture.first;
    while (picture.last < highest && shows(picture.last + 1)) ++picture.last;
    if (byFirst_.size() >= kMostRemembered) {
        byFirst_.clear();
        placed_.clear();
    }
    byFirst_.emplace(picture.first, picture);
    return picture;
}

std::optional<PictureTimeline::Picture> PictureTimeline::neighbour(const Picture& picture, int32_t direction) {
    if (direction > 0) return picture.last < bounds_.maximum ? pictureAt(picture.last + 1) : std::nullopt;
    return picture.first > bounds_.minimum ? pictureAt(picture.first - 1) : std::nullopt;
}

// The first stamp of the entry, from its first position on.
std::optional<int64_t> PictureTimeline::origin() {
    if (!origin_) {
        std::optional<int64_t> found;
        std::optional<Picture> picture = pictureAt(bounds_.minimum);
        for (size_t looked = 0; picture && !found && looked < kLongestGroup; ++looked) {
            found = picture->stampMs;
            picture = neighbour(*picture, 1);
        }
        origin_ = found;
    }
    return *origin_;
}

std::optional<int64_t> PictureTimeline::stampOf(const Picture& picture) {
    if (!picture.stampMs) return std::nullopt;
    const std::optional<int64_t> first = origin();
    if (!first || *picture.stampMs < *first) return std::nullopt;
    if (*picture.stampMs - *first > int64_t(bounds_.spanMs) + int64_t(kMsPerSecond)) return std::nullopt;
    return picture.stampMs;
}

// The pictures that share the picture's stamp, and when each is due. A
// picture without a stamp goes with the stamp before it (at the entry's
// start, with the first one after it): it was recorded after that picture
// and before the next one stamped otherwise.
bool PictureTimeline::place(const Picture& picture) {
    if (!origin()) return false;
    std::optional<Picture> anchor = stampOf(picture) ? std::optional<Picture>(picture) : std::nullopt;
    for (int32_t direction : {-1, 1}) {
        std::optional<Picture> looked = picture;
        for (size_t walked = 0; !anchor && walked < kLongestGroup; ++walked) {
            looked = neighbour(*looked, direction);
            if (!looked) break;
            if (stampOf(*looked)) anchor = looked;
        }
    }
    if (!anchor) return false;
    const int64_t stamp = *stampOf(*anchor);

    std::vector<Picture> earlier;  // nearest first
    std::vector<Picture> unstamped;
    std::optional<int64_t> stampBefore;
    for (std::optional<Picture> at = neighbour(*anchor, -1);; at = neighbour(*at, -1)) {
        if (!at) {
            earlier.insert(earlier.end(), unstamped.begin(), unstamped.end());
            break;
        }
        if (earlier.size() + unstamped.size() >= kLongestGroup) break;
        const std::optional<int64_t> atStamp = stampOf(*at);
        if (!atStamp) {
            unstamped.push_back(*at);
        } else if (*atStamp == stamp) {
            earlier.insert(earlier.end(), unstamped.begin(), unstamped.end());
            unstamped.clear();
            earlier.push_back(*at);
        } else {
            stampBefore = atStamp;
            break;
        }
    }
    std::vector<Picture> members(earlier.rbegin(), earlier.rend());
    members.push_back(*anchor);
    std::optional<int64_t> stampAfter;
    for (std::optional<Picture> at = neighbour(*anchor, 1); at && members.size() < kLongestGroup;
         at = neighbour(*at, 1)) {
        const std::optional<int64_t> atStamp = stampOf(*at);
        if (atStamp && *atStamp != stamp) {
            stampAfter = atStamp;
            break;
        }
        members.push_back(*at);
    }

    const double count = double(members.size());
    std::vector<double> dues(members.size(), double(stamp));
    double groupEnd = double(stamp);
    if (pictures_.wholeSeconds) {
        const bool runsBefore = stampBefore == stamp - int64_t(kMsPerSecond);
        const bool runsAfter = stampAfter == stamp + int64_t(kMsPerSecond);
        double spacing = kMsPerSecond / count;
        if (!(runsBefore && runsAfter) && bounds_.intervalMs && *bounds_.intervalMs > 0) {
            spacing = std::min(spacing, double(*bounds_.intervalMs));
        }
        const double start = runsAfter && !runsBefore ? double(stamp) + kMsPerSecond - count * spacing : double(stamp);
        for (size_t k = 0; k < dues.size(); ++k) dues[k] = start + double(k) * spacing;
        groupEnd = start + count * spacing;
    } else {
        const double gap = stampBefore && *stampBefore < stamp ? double(stamp - *stampBefore)
                                                               : double(std::max(bounds_.intervalMs.value_or(0), 0));
        groupEnd = double(stamp) + gap;
    }
    for (size_t k = 0; k < members.size(); ++k) placed_[members[k].first] = {dues[k], groupEnd};
    return placed_.count(picture.first) != 0;
}

std::optional<DuePicture> PictureTimeline::due(const std::optional<Picture>& picture) {
    if (!picture) return std::nullopt;
    if (!placed_.count(picture->first) && !place(*picture)) return std::nullopt;
    const auto placed = placed_.find(picture->first);
    if (placed == placed_.end()) return std::nullopt;
    return DuePicture{.first = picture->first, .last = picture->last, .dueMs = placed->second.dueMs};
}

std::optional<DuePicture> PictureTimeline::at(int32_t position) { return due(pictureAt(position)); }

std::optional<DuePicture> PictureTimeline::after(const DuePicture& picture) {
    const std::optional<Picture> shown = pictureAt(picture.first);
    return shown ? due(neighbour(*shown, 1)) : std::nullopt;
}

std::optional<DuePicture> PictureTimeline::before(const DuePicture& picture) {
    const std::optional<Picture> shown = pictureAt(picture.first);
    return shown ? due(neighbour(*shown, -1)) : std::nullopt;
}

double PictureTimeline::endOf(const DuePicture& picture) {
    if (const std::optional<DuePicture> next = after(picture)) return next->dueMs;
    if (!placed_.count(picture.first)) at(picture.first);
    const auto placed = placed_.find(picture.first);
    return placed != placed_.end() ? placed->second.groupEndMs : picture.dueMs;
}

// Forward, the pictures due by toMs follow the one on show, and the entry
// ends when the last one's interval has run out. Backward, a picture gives
// way to the one before it once toMs falls before its own moment, and the
// entry ends when it falls before the first one's.
DueMove playThrough(PictureTimeline& timeline, const DuePicture& shown, double toMs, int32_t direction,
                    size_t mostPictures) {
    DueMove move;
    DuePicture at = shown;
    for (size_t looked = 0; looked < mostPictures; ++looked) {
        if (direction > 0) {
            const std::optional<DuePicture> next = timeline.after(at);
            if (!next) {
                const double end = timeline.endOf(at);
                if (toMs >= end) move.endedAtMs = end;
                break;
            }
            if (next->dueMs > toMs) break;
            at = *next;
        } else {
            if (toMs >= at.dueMs) break;
            const std::optional<DuePicture> previous = timeline.before(at);
            if (!previous) {
                move.endedAtMs = at.dueMs;
                break;
            }
            at = *previous;
        }
        move.shown.push_back(at);
    }
    return move;
}

}  // namespace shell
