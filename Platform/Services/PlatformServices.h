#pragma once
// Configures every service stand-in from one settings file (ServiceSettings.h), as the shell does
// at launch and the tests do for each case. Pending answers of the old configuration are dropped.
class ServiceSettings;

void ConfigurePlatformServices(const ServiceSettings& settings);
