/*
 * Holds the one shared pacing flag, open from process start.
 */
#include "ads/AdServices.h"

bool AdServices::isreadytoshow = true;
