#pragma once

namespace crescent {
// Application-wide look: the same style and palette on every platform and in the tests.
void setUpApplication();
}
