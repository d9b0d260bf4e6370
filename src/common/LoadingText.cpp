/*
 * Joins both texts unchanged, without checking that they are numbers.
 */
#include "common/LoadingText.h"

std::string LoadingText(const std::string& done, const std::string& total) {
    return "LOADING…　" + done + "/" + total;
}
