namespace KorvaEngine
{
    // The player loop's mouse messages: what lies under the pointer, found per camera in its GUI
    // layer (channel 0) and with a physics ray into its scene (channel 1), gets OnMouseDown, Drag,
    // Up, Click, Enter, Over and Exit.
    internal class SendMouseEvents
    {
        struct MouseHit
        {
            public GameObject target;
            public Camera camera;

            public bool IsValid { get { return target != null && camera != null; } }

            public bool SameAs(MouseHit other)
            {
                return target == other.target && camera == other.camera;
            }

            public void Send(string message)
            {
                target.SendMessage(message, null, SendMessageOptions.DontRequireReceiver);
            }
        }

        static readonly MouseHit[] s_PreviousHits = new MouseHit[2];
        static readonly MouseHit[] s_PressedHits = new MouseHit[2];

        static void DoSendMouseEvents(int mouseUsed, int skipRTCameras)
        {
            MouseHit[] hits = new MouseHit[2];
            RaycastHit hit;
            Vector3 position = Input.mousePosition;
            Camera[] cameras = Camera.allCameras;
            if (mouseUsed == 0)
            {
                foreach (Camera camera in cameras)
                {
                    if (skipRTCameras != 0 && camera.targetTexture != null)
                        continue;
                    if (!camera.pixelRect.Contains(position))
                        continue;
                    GUILayer layer = camera.GetComponent(typeof(GUILayer)) as GUILayer;
                    if (layer != null)
                    {
                        GUIElement element = layer.HitTest(position);
                        if (element != null)
                        {
                            hits[0].target = element.gameObject;
                            hits[0].camera = camera;
                        }
                    }
                    if (camera.eventMask == 0)
                        continue;
                    float distance = camera.farClipPlane;
                    bool found = false;
                    if (distance > 0)
                    {
                        Ray ray = camera.ScreenPointToRay(position);
                        found = Physics.Raycast(ray, out hit, distance, camera.cullingMask & camera.eventMask & ~4);
                        if (found)
                        {
                            hits[1].target = hit.rigidbody != null ? hit.rigidbody.gameObject : hit.collider.gameObject;
                            hits[1].camera = camera;
                        }
                    }
                    if (!found && (camera.clearFlags == CameraClearFlags.Skybox || camera.clearFlags == CameraClearFlags.SolidColor))
                    {
                        hits[1].target = null;
                        hits[1].camera = null;
                    }
                }
            }
            for (int channel = 0; channel < 2; ++channel)
                DispatchMouseChannel(channel, hits[channel]);
        }

        static void DispatchMouseChannel(int channel, MouseHit hit)
        {
            MouseHit pressed = s_PressedHits[channel];
            if (Input.GetMouseButtonDown(0) && hit.IsValid)
            {
                s_PressedHits[channel] = hit;
                hit.Send("OnMouseDown");
            }
            else if (Input.GetMouseButton(0))
            {
                if (pressed.IsValid)
                    pressed.Send("OnMouseDrag");
            }
            else if (pressed.IsValid)
            {
                if (hit.SameAs(pressed))
                    pressed.Send("OnMouseClick");
                pressed.Send("OnMouseUp");
                s_PressedHits[channel] = new MouseHit();
            }

            MouseHit previous = s_PreviousHits[channel];
            if (hit.SameAs(previous))
            {
                if (hit.IsValid)
                    hit.Send("OnMouseOver");
            }
            else
            {
                if (previous.IsValid)
                    previous.Send("OnMouseExit");
                if (hit.IsValid)
                {
                    hit.Send("OnMouseEnter");
                    hit.Send("OnMouseOver");
                }
            }
            s_PreviousHits[channel] = hit;
        }
    }
}
