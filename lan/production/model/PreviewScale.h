#pragma once
// The whole-number scale of a design preview in a box, shared by the registration window and
// the production design list. A positive scale s multiplies design units by s, a negative one
// divides them by -s.

int choosePreviewScale(int width, int height, int boxWidth, int boxHeight);

// Design units to pixels at the scale, and back (integer division toward zero).
int previewToPixels(int value, int scale);
int previewToDesign(int value, int scale);
