#pragma once

/// Marks a field as read-only in the authoring tools; carries nothing at run time.
struct ReadOnlyAttribute {};
