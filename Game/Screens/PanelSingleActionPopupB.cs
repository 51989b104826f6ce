// The single-action popup of the second prefab: the same behaviour.
public class PanelSingleActionPopupB : PanelSingleActionPopup
{
}
