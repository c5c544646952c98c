/*
 * Defines the slider's destructor out of line and adds no other behaviour.
 */
#include "editor/widgets/vnSlider.h"

vnSlider::~vnSlider() = default;
