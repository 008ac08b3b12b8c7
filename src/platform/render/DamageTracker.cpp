#include "platform/render/DamageTracker.hpp"

#include <algorithm>

#include "platform/render/DrawList.hpp"

namespace engine {

namespace {
constexpr int kTile = 32;           // pixels a side, when the damage is too scattered for rects
constexpr size_t kMaxRaw = 96;      // rects merged one by one; more go to the tile grid
constexpr int kNear = 8;            // rects this close are painted as one
constexpr double kFullShare = 0.6;  // of the output: past this, the whole frame is painted

bool near(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w + kNear && b.x < a.x + a.w + kNear && a.y < b.y + b.h + kNear &&
           b.y < a.y + a.h + kNear;
}
SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}
int64_t area(const SDL_Rect& r) {
    return int64_t{r.w} * r.h;
}
// Two rects are painted as one only when that paints little that neither needs: a row of
// drifting surf along the island would otherwise become one strip across the whole window,
// repainting every dog and tile between the waves.
constexpr int64_t kSlack = 4096;  // pixels a merge may add for free (small rects always merge)
bool thrifty(const SDL_Rect& a, const SDL_Rect& b) {
    int64_t both = area(a) + area(b);
    return area(unite(a, b)) <= both + both / 4 + kSlack;
}
}  // namespace

void DamageTracker::add(const SDL_Rect& r) {
    if (r.w > 0 && r.h > 0) raw_.push_back(r);
}

void DamageTracker::damageAll(int width, int height) {
    rects_.clear();
    if (width > 0 && height > 0) rects_.push_back({0, 0, width, height});
}

void DamageTracker::compare(const DrawList& before, const DrawList& after) {
    raw_.clear();
    rects_.clear();
    if (before.width() != after.width() || before.height() != after.height()) {
        damageAll(after.width(), after.height());
        return;
    }
    const auto& a = before.commands();
    const auto& b = after.commands();
    const size_t na = a.size(), nb = b.size();
    size_t p = 0;
    while (p < na && p < nb && a[p].hash == b[p].hash) ++p;
    size_t s = 0;
    while (s < na - p && s < nb - p && a[na - 1 - s].hash == b[nb - 1 - s].hash) ++s;
    const size_t aEnd = na - s, bEnd = nb - s;

    // Each draw of the new frame takes the first untaken identical draw of the old one.
    sorted_.clear();
    for (size_t i = p; i < aEnd; ++i) sorted_.push_back({a[i].hash, static_cast<uint32_t>(i)});
    std::sort(sorted_.begin(), sorted_.end());
    taken_.assign(sorted_.size(), 0);
    match_.assign(bEnd - p, -1);
    for (size_t j = p; j < bEnd; ++j) {
        auto g =
            std::lower_bound(sorted_.begin(), sorted_.end(), std::pair<uint64_t, uint32_t>{b[j].hash, 0});
        if (g == sorted_.end() || g->first != b[j].hash) continue;
        size_t start = static_cast<size_t>(g - sorted_.begin());
        size_t k = start + taken_[start];
        if (k < sorted_.size() && sorted_[k].first == b[j].hash) {
            match_[j - p] = static_cast<int>(sorted_[k].second);
            ++taken_[start];
        }
    }
    // The matched draws that keep their order: the longest increasing run of old positions.
    tails_.clear();
    prev_.assign(match_.size(), -1);
    for (size_t j = 0; j < match_.size(); ++j) {
        if (match_[j] < 0) continue;
        auto it = std::lower_bound(tails_.begin(), tails_.end(), match_[j],
                                   [this](int t, int v) { return match_[static_cast<size_t>(t)] < v; });
        if (it != tails_.begin()) prev_[j] = *(it - 1);
        if (it == tails_.end())
            tails_.push_back(static_cast<int>(j));
        else
            *it = static_cast<int>(j);
    }
    inRun_.assign(match_.size(), 0);
    kept_.assign(aEnd - p, 0);
    for (int j = tails_.empty() ? -1 : tails_.back(); j >= 0; j = prev_[static_cast<size_t>(j)]) {
        inRun_[static_cast<size_t>(j)] = 1;
        kept_[static_cast<size_t>(match_[static_cast<size_t>(j)]) - p] = 1;
    }
    gatherCovers(after, coversAfter_);
    for (size_t j = p; j < bEnd; ++j)
        if (!inRun_[j - p] && !hidden(coversAfter_, j, b[j].bounds)) add(b[j].bounds);
    gatherCovers(before, coversBefore_);
    for (size_t i = p; i < aEnd; ++i)
        if (!kept_[i - p] && !hidden(coversBefore_, i, a[i].bounds)) add(a[i].bounds);
    merge(after.width(), after.height());
}

// A draw wholly under the opaque core of a later draw of its frame shows no pixel of its own
// there: whatever it changed stays hidden (and if the later draw changed too, its own damage
// holds the area). The surf drifting under the tiles, or the board under an opaque panel,
// damages nothing.
void DamageTracker::gatherCovers(const DrawList& list, std::vector<std::pair<uint32_t, SDL_Rect>>& out) {
    out.clear();
    const auto& cmds = list.commands();
    for (size_t i = 0; i < cmds.size(); ++i)
        if (area(cmds[i].cover) >= kMinCover) {
            if (out.size() == kMaxCovers) out.erase(out.begin());  // the later ones hide more
            out.push_back({static_cast<uint32_t>(i), cmds[i].cover});
        }
}

bool DamageTracker::hidden(const std::vector<std::pair<uint32_t, SDL_Rect>>& covers, size_t index,
                           const SDL_Rect& r, int depth) {
    if (r.w <= 0 || r.h <= 0) return true;
    for (auto it = covers.rbegin(); it != covers.rend() && it->first > index; ++it) {
        const SDL_Rect& c = it->second;
        const int x0 = std::max(r.x, c.x), y0 = std::max(r.y, c.y);
        const int x1 = std::min(r.x + r.w, c.x + c.w), y1 = std::min(r.y + r.h, c.y + c.h);
        if (x1 <= x0 || y1 <= y0) continue;
        if (x0 == r.x && y0 == r.y && x1 == r.x + r.w && y1 == r.y + r.h) return true;
        // Partly under this one: what sticks out must be under others (a sprite across the
        // seam of two tiles). A few levels at most, then it counts as seen.
        if (depth >= 3) return false;
        const SDL_Rect rest[] = {{r.x, r.y, r.w, y0 - r.y},
                                 {r.x, y1, r.w, r.y + r.h - y1},
                                 {r.x, y0, x0 - r.x, y1 - y0},
                                 {x1, y0, r.x + r.w - x1, y1 - y0}};
        for (const SDL_Rect& part : rest)
            if (!hidden(covers, index, part, depth + 1)) return false;
        return true;
    }
    return false;
}

void DamageTracker::merge(int width, int height) {
    if (raw_.empty()) return;
    if (raw_.size() > kMaxRaw) {
        rects_ = raw_;
        toGrid(width, height);
        return;
    }
    rects_ = raw_;
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects_.size() && !merged; ++i)
            for (size_t j = i + 1; j < rects_.size(); ++j)
                if (near(rects_[i], rects_[j]) && thrifty(rects_[i], rects_[j])) {
                    rects_[i] = unite(rects_[i], rects_[j]);
                    rects_[j] = rects_.back();
                    rects_.pop_back();
                    merged = true;
                    break;
                }
    }
    if (rects_.size() > kMaxRects) toGrid(width, height);
    int64_t sum = 0;
    for (const SDL_Rect& r : rects_) sum += area(r);
    if (static_cast<double>(sum) > kFullShare * width * height) damageAll(width, height);
}

void DamageTracker::toGrid(int width, int height) {
    const int cols = (width + kTile - 1) / kTile, rows = (height + kTile - 1) / kTile;
    tiles_.assign(static_cast<size_t>(cols) * static_cast<size_t>(rows), 0);
    for (const SDL_Rect& r : rects_) {
        int c0 = std::max(r.x, 0) / kTile, c1 = std::min(r.x + r.w - 1, width - 1) / kTile;
        int r0 = std::max(r.y, 0) / kTile, r1 = std::min(r.y + r.h - 1, height - 1) / kTile;
        for (int y = r0; y <= r1; ++y)
            for (int x = c0; x <= c1; ++x) tiles_[static_cast<size_t>(y * cols + x)] = 1;
    }
    rects_.clear();
    // Runs of tiles along each row, grown downwards while the row below has the same run.
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols;) {
            if (!tiles_[static_cast<size_t>(y * cols + x)]) {
                ++x;
                continue;
            }
            int x1 = x;
            while (x1 < cols && tiles_[static_cast<size_t>(y * cols + x1)]) ++x1;
            int y1 = y + 1;
            for (; y1 < rows; ++y1) {
                bool same = (x == 0 || !tiles_[static_cast<size_t>(y1 * cols + x - 1)]) &&
                            (x1 == cols || !tiles_[static_cast<size_t>(y1 * cols + x1)]);
                for (int k = x; same && k < x1; ++k) same = tiles_[static_cast<size_t>(y1 * cols + k)] != 0;
                if (!same) break;
                for (int k = x; k < x1; ++k) tiles_[static_cast<size_t>(y1 * cols + k)] = 0;
            }
            int px0 = x * kTile, py0 = y * kTile;
            rects_.push_back(
                {px0, py0, std::min(x1 * kTile, width) - px0, std::min(y1 * kTile, height) - py0});
            x = x1;
        }
}

}  // namespace engine
