#pragma once

// Where the editor's face lies in its window, and its layout unit. At 7 : 6 (within a pixel) the
// face is the whole window and the unit 1/100 of the width. At a size a host imposes off 7 : 6 the
// face is the largest 7 : 6 area that fits, laid out by the limiting dimension and centred; the
// rest of the window shows the background.
struct FaceLayout
{
    float unit = 0.0f;
    int centreX = 0; // the window's centre line, which is also the face's
    int top = 0;     // the face's top edge; the face's own y coordinates start here
    float left = 0.0f;
    float right = 0.0f;
    float height = 0.0f; // the face's height, in its own coordinates the bottom edge

    static FaceLayout forSize (int width, int height);
};
