/*
 * Defines both angle constants; PI must precede TWO_PI, which reads it.
 */
#include "foundation/Vector3.h"

const float PI = 4.0f * std::atan(1.0f);
const float TWO_PI = 2.0f * PI;
