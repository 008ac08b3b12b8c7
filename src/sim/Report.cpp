/*
 * Turns the samples of a simulated play into numbers and documents: the time at which a level was
 * reached, CSV tables, readable durations and an SVG page. The samples must come in time order,
 * because the level searches stop at the first match and the charts take the last sample's time as
 * the end of their axis. toSvg lays out the page and has drawChart append one plot after another
 * to the same stream, with one time scale for them all. No state is kept between calls.
 */
#include "sim/Report.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>

namespace sim {

std::optional<double> timeToLevel(const std::vector<Sample>& samples, int level) {
    for (const Sample& s : samples)
        if (s.playerLevel >= level) return s.time;
    return std::nullopt;
}

// Counts from the first sample of the given run, not from the start of play. If that run's samples
// are at 100, 110 and 120 and the level first shows at 120, the result is 20. The early break
// relies on the restart count never falling from one sample to the next. A run with no samples
// gives nullopt.
std::optional<double> timeToLevelInRun(const std::vector<Sample>& samples, int restart, int level) {
    std::optional<double> start;
    for (const Sample& s : samples) {
        if (s.restarts < restart) continue;
        if (s.restarts > restart) break;
        if (!start) start = s.time;
        if (s.playerLevel >= level) return s.time - *start;
    }
    return std::nullopt;
}

std::string toDaysCsv(const std::vector<DaySample>& days) {
    std::ostringstream out;
    out << "day,player_level,income,upgrades,restarts,play_seconds,away_minutes\n";
    char buf[160];
    for (const DaySample& d : days) {
        std::snprintf(buf, sizeof buf, "%d,%d,%.6g,%d,%d,%.0f,%.1f\n", d.day, d.playerLevel, d.income,
                      d.upgrades, d.restarts, d.playSeconds, d.awayMinutes);
        out << buf;
    }
    return out.str();
}

std::string toCsv(const std::vector<Sample>& samples) {
    std::ostringstream out;
    out << "time,player_level,map_level,gold,income,purchases,restarts,upgrades\n";
    char buf[160];
    for (const Sample& s : samples) {
        // Gold and income keep six significant digits, so 1234567 is written as 1.23457e+06.
        std::snprintf(buf, sizeof buf, "%.1f,%d,%d,%.6g,%.6g,%d,%d,%d\n", s.time, s.playerLevel, s.mapLevel,
                      s.gold, s.income, s.purchases, s.restarts, s.upgrades);
        out << buf;
    }
    return out.str();
}

std::string formatDuration(double seconds) {
    // Rounding to whole seconds comes before the split into units, so 59.6 gives "1m 00s" and not
    // "0m 60s". Negative input counts as zero.
    long t = std::lround(std::max(0.0, seconds));
    char buf[48];
    if (t >= 3600)
        std::snprintf(buf, sizeof buf, "%ldh %02ldm %02lds", t / 3600, t / 60 % 60, t % 60);
    else
        std::snprintf(buf, sizeof buf, "%ldm %02lds", t / 60, t % 60);
    return buf;
}

namespace {

constexpr double W = 900, CHART_H = 220, LEFT = 80, RIGHT = 30, TOP = 50, GAP = 50;

// Quotes pass through unchanged, so the result suits element text but not a quoted attribute.
std::string esc(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    return out;
}

std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// Short label for a power of ten.
std::string powerLabel(int e) {
    static const char* units[] = {"", "k", "m", "b", "t", "q", "Q", "s", "S"};
    if (e < 0) return "1e" + std::to_string(e);
    // Each unit covers three powers: 4 gives unit 1 and rest 1, so "10k". Past the last unit the
    // number itself grows, so 30 gives "1000000S".
    int u = std::min(e / 3, 8);
    int rest = e - u * 3;
    return std::to_string(static_cast<long long>(std::pow(10, rest))) + units[u];
}

struct Chart {
    std::string title;
    std::string colour;
    bool log = false;
    std::function<double(const Sample&)> value;
};

void drawChart(std::ostringstream& out, const std::vector<Sample>& samples, const Chart& c, double top,
               double tMax) {
    const double plotW = W - LEFT - RIGHT;
    double lo = 0, hi = 1;
    if (c.log) {
        double vMax = 1, vMin = 0;
        bool any = false;
        for (const Sample& s : samples) {
            double v = c.value(s);
            // Zero and negative values have no logarithm, so they don't shape the range.
            if (v <= 0) continue;
            vMax = any ? std::max(vMax, v) : v;
            vMin = any ? std::min(vMin, v) : v;
            any = true;
        }
        // The range widens to whole powers of ten: values from 30 to 4000 give 1 to 4.
        lo = any ? std::floor(std::log10(vMin)) : 0;
        hi = any ? std::ceil(std::log10(vMax)) : 1;
        // If all positive values are the same exact power of ten, both ends meet; the extra decade
        // avoids a division by zero in y.
        if (hi <= lo) hi = lo + 1;
    } else {
        for (const Sample& s : samples) hi = std::max(hi, c.value(s));
        // Rounds up to a grid line, so a top level of 12 gives an axis to 15.
        hi = std::ceil(hi / 5) * 5;
    }
    // SVG's y grows downward, hence the flipped share. On a log chart, values of zero or less sit
    // on the bottom edge.
    auto y = [&](double v) {
        double f = c.log ? (v > 0 ? (std::log10(v) - lo) / (hi - lo) : 0) : (v - lo) / (hi - lo);
        return top + CHART_H * (1 - std::clamp(f, 0.0, 1.0));
    };
    auto x = [&](double t) { return LEFT + plotW * (tMax > 0 ? t / tMax : 0); };

    out << "<text x='" << LEFT << "' y='" << num(top - 10) << "' font-size='16' font-weight='bold' fill='"
        << c.colour << "'>" << esc(c.title) << "</text>\n";
    out << "<rect x='" << LEFT << "' y='" << top << "' width='" << plotW << "' height='" << CHART_H
        << "' fill='#fbfbfb' stroke='#999'/>\n";
    // Horizontal grid: every level step of 5, or every power of ten (thinned to about 8 lines).
    if (c.log) {
        // A span of 20 decades gives a step of 3, so the topmost power may get no line.
        int step = std::max(1, static_cast<int>(std::ceil((hi - lo) / 8)));
        for (int e = static_cast<int>(lo); e <= static_cast<int>(hi); e += step) {
            double yy = y(std::pow(10, e));
            out << "<line x1='" << LEFT << "' x2='" << LEFT + plotW << "' y1='" << num(yy) << "' y2='"
                << num(yy) << "' stroke='#ddd'/><text x='" << LEFT - 6 << "' y='" << num(yy + 4)
                << "' font-size='11' text-anchor='end'>" << powerLabel(e) << "</text>\n";
        }
    } else {
        for (double v = 0; v <= hi; v += 5) {
            double yy = y(v);
            out << "<line x1='" << LEFT << "' x2='" << LEFT + plotW << "' y1='" << num(yy) << "' y2='"
                << num(yy) << "' stroke='#ddd'/><text x='" << LEFT - 6 << "' y='" << num(yy + 4)
                << "' font-size='11' text-anchor='end'>" << static_cast<int>(v) << "</text>\n";
        }
    }
    // Vertical grid: about ten time marks on round minutes.
    double stepMin = std::max(1.0, std::ceil(tMax / 60 / 10));
    // The small tolerance keeps a last mark that falls right on the end of the axis.
    for (double m = 0; m * 60 <= tMax + 1e-6; m += stepMin) {
        double xx = x(m * 60);
        out << "<line x1='" << num(xx) << "' x2='" << num(xx) << "' y1='" << top << "' y2='" << top + CHART_H
            << "' stroke='#eee'/><text x='" << num(xx) << "' y='" << num(top + CHART_H + 14)
            << "' font-size='11' text-anchor='middle'>" << static_cast<int>(m) << "m</text>\n";
    }
    out << "<polyline fill='none' stroke='" << c.colour << "' stroke-width='2' points='";
    for (const Sample& s : samples) out << num(x(s.time)) << "," << num(y(c.value(s))) << " ";
    out << "'/>\n";
}

}  // namespace

std::string toSvg(const std::vector<Sample>& samples, const std::string& title) {
    const double height = TOP + 3 * (CHART_H + GAP) + 10;
    double tMax = samples.empty() ? 0 : samples.back().time;
    std::ostringstream out;
    out << "<svg xmlns='http://www.w3.org/2000/svg' width='" << W << "' height='" << height
        << "' viewBox='0 0 " << W << " " << height << "' font-family='sans-serif'>\n";
    out << "<rect width='100%' height='100%' fill='white'/>\n";
    out << "<text x='" << W / 2 << "' y='24' font-size='18' text-anchor='middle'>" << esc(title)
        << "</text>\n";
    const Chart charts[] = {
        {"Player level", "#1f6fd1", false,
         [](const Sample& s) { return static_cast<double>(s.playerLevel); }},
        {"Income (gold per second, log)", "#2a9d3a", true, [](const Sample& s) { return s.income; }},
        {"Gold (log)", "#d18a1f", true, [](const Sample& s) { return s.gold; }},
    };
    // Plots start at 70, 340 and 610; the last ends at 830, which leaves room for its time labels
    // within the height of 870.
    double top = TOP + 20;
    for (const Chart& c : charts) {
        drawChart(out, samples, c, top, tMax);
        top += CHART_H + GAP;
    }
    out << "</svg>\n";
    return out.str();
}

}  // namespace sim
