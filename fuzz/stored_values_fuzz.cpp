// Stored texts as the screens read them: segment times (parsed, summed, shown) and counters. Lines of the
// input are the stored values of one course.
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/ParseDecimal.h"
#include "common/SegmentTime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view all(reinterpret_cast<const char*>(data), size);
    SegmentTime total;
    while (!all.empty()) {
        size_t end = all.find('\n');
        std::string_view value = all.substr(0, end);
        all = end == std::string_view::npos ? std::string_view() : all.substr(end + 1);

        if (auto time = SegmentTime::Parse(value)) {
            // What the screen shows reads back as the same time.
            if (SegmentTime::Parse(time->ToString()) != time) std::abort();
            if (time->Seconds() >= 60 || time->Milliseconds() < 0 || time->Digits() < 0) std::abort();
            SegmentTime before = total;
            total += *time;
            if (total < before || total.Milliseconds() < 0) std::abort();
            (void)total.ToString();
        }
        try {
            int64_t wide = ParseInt64(value);
            try {
                if (ParseInt32(value) != wide) std::abort();
            } catch (const std::out_of_range&) {
                if (wide >= INT32_MIN && wide <= INT32_MAX) std::abort();
            }
        } catch (const std::invalid_argument&) {
        } catch (const std::out_of_range&) {
        }
    }
    return 0;
}
