#pragma once

namespace cb {

// An ease maps progress 0..1 to eased progress; plain functions so they can be
// compared and stored without allocation.
using EaseFn = float (*)(float);

namespace ease {
float Linear(float t);
float InQuad(float t);
float OutQuad(float t);
float InOutQuad(float t);
float InCubic(float t);
float OutCubic(float t);
float InOutCubic(float t);
float InSine(float t);
float OutSine(float t);
float InOutSine(float t);
float InBack(float t);
float OutBack(float t);
float OutBounce(float t);
float OutElastic(float t);
float OutExpo(float t);
}  // namespace ease

}  // namespace cb
