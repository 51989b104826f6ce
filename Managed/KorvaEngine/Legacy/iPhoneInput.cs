using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // The older input class: the same touches, samples and location as Input.
    public class iPhoneInput
    {
        public static extern int touchCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern iPhoneTouch GetTouch(int index);

        public static iPhoneTouch[] touches
        {
            get { return IndexedList.ToArray<iPhoneTouch>(touchCount, GetTouch); }
        }

        public static extern bool multiTouchEnabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public static extern int accelerationEventCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern iPhoneAccelerationEvent GetAccelerationEvent(int index);

        public static iPhoneAccelerationEvent[] accelerationEvents
        {
            get { return IndexedList.ToArray<iPhoneAccelerationEvent>(accelerationEventCount, GetAccelerationEvent); }
        }

        public static extern Vector3 acceleration
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The device orientation code.
        public static extern int orientation
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static extern LocationInfo lastLocation
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
