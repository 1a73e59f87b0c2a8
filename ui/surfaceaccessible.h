#pragma once
// Picture areas as assistive technology sees them: their role, and the text printed on them
// (the status line's message, the range message) as their accessible text and value.

// Makes every PictureSurface answer through its own accessible interface; safe to call again.
void installSurfaceAccessibility();
