/*
 * Fits a 7 : 6 face into a window by comparing the height that its width calls for with the height
 * it has.
 */
#include "editor/FaceLayout.h"

FaceLayout FaceLayout::forSize (int width, int height)
{
    FaceLayout face;
    face.centreX = (int) ((float) width * 0.5f);
    face.right = (float) width;
    face.height = (float) height;

    const double heightAtWidth = (double) width * 6.0 / 7.0;
    if (heightAtWidth > (double) height + 1.0)
    {
        // Example: 900 x 600 calls for a height of 771, so the unit is 7 and the face runs from x
        // = 100 to 800.
        face.unit = (float) ((double) height * 7.0 / 600.0);
        face.left = (float) face.centreX - 50.0f * face.unit;
        face.right = (float) face.centreX + 50.0f * face.unit;
        return face;
    }

    face.unit = (float) ((double) width * 0.01);
    if (heightAtWidth < (double) height - 1.0)
    {
        face.height = (float) (600.0 / 7.0 * (double) face.unit);
        face.top = (int) (((float) height - face.height) * 0.5f);
    }
    return face;
}
