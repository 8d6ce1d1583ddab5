#pragma once
// Easing functions of the animations: time t, begin b, change c, duration d.
#include "kx_sets.h"

namespace kx {

KX_ENUM(TkxInterpolationType, kxInterpolationLinear, kxInterpolationQuadratic, kxInterpolationCubic,
        kxInterpolationQuartic, kxInterpolationQuintic, kxInterpolationSinusoidal, kxInterpolationExponential,
        kxInterpolationCircular, kxInterpolationElastic, kxInterpolationBack, kxInterpolationBounce)
KX_ENUM(TkxAnimationType, kxAnimationIn, kxAnimationOut, kxAnimationInOut)

// The eased value at time T of a change from B by C over duration D (D > 0). Elastic uses its
// default amplitude and period, Back its default overshoot.
double InterpolateValue(TkxInterpolationType Interpolation, TkxAnimationType Type, double T, double B, double C,
                        double D);

}  // namespace kx
