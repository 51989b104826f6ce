// A panel that only opens and closes as the panel base does: a companion with nothing of its own
// to show or do.
public class PanelBasic : PanelBase
{
}
