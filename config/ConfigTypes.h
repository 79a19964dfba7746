// Shared declarations of the parameter model.
#pragma once
