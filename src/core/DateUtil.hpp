#pragma once
#include <cstdint>
#include <string>

#include "platform/time/Clock.hpp"

namespace Quillon {

// The current date and the elapsed-time arithmetic every timer of the game uses.
class DateUtil {
public:
    // The current local date-time of the device clock.
    static engine::DateTime getNow();
    // Seconds from `from` to now (negative when `from` lies ahead): the tick difference / 10^7.
    static double getPassedTime(engine::DateTime from);
    static double getPassedTime(engine::DateTime from, engine::DateTime to);
    // The local calendar day of `d`, counted from 0001-01-01: two dates share a day when these match.
    static int64_t getDay(engine::DateTime d);
    // Whole minutes of `t` seconds (integer part toward zero, then / 60); NaN counts as 0.
    static int toMinites(double t);
    // `t` seconds as "HHh MMm", at least two digits each, from 00h 00m up to 9999h 59m.
    static std::string toStr(double t);
};

}  // namespace Quillon
