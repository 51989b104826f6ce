// A popup whose prefab carries only widgets.
public class PanelPlainPopup : PanelBase
{
}
