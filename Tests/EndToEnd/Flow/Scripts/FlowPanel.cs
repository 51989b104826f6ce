using System;
using KorvaEngine;

namespace FlowLevel
{
    // The level's menu panel: prints its hooks with the frame.
    public class FlowPanel : PanelBase
    {
        public override void OnOpen(bool firstTime) { FlowProbe.Report(name + " OnOpen " + firstTime); }
        public override void OnClose() { FlowProbe.Report(name + " OnClose"); }
    }
}
