#pragma once

// The step that ends each long operation: what the operation drew shows, and input that
// arrived meanwhile waits until the handler returns.
void closingStep();
