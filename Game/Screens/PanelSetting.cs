// The settings screen; its account line, options and information are components of its own.
public class PanelSetting : PanelBase
{
}
